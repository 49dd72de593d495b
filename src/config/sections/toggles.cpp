// Toggles left, Toggles middle, Toggles right: the toggle bytes 1804 to 1856 of the block, one
// Bool each. Byte 1851 belongs to no keyword and passes through an import unchanged.
#include "config/sections.h"

namespace dravlo::config {
namespace {

constexpr Line kTogglesLeftLines[] = {
    Setting(86, 1804, kBool),   // Sound
    Setting(87, 1805, kBool),   // BlockInfo
    Setting(88, 1806, kBool),   // HidePasswords
    Setting(89, 1807, kBool),   // ConnectNoise
    Setting(90, 1808, kBool),   // UseMouse
    Setting(91, 1809, kBool),   // TagAdvance
    Setting(92, 1810, kBool),   // AutoAnsi
    Setting(93, 1811, kBool),   // StartPhone
    Setting(94, 1812, kBool),   // AreYouSureAltX
    Setting(95, 1813, kBool),   // AreYouSureAltH
    Setting(96, 1814, kBool),   // OpenLogAtStart
    Setting(97, 1815, kBool),   // QuickDial
    Setting(98, 1816, kBool),   // StartInTop
    Setting(99, 1817, kBool),   // UseEnhancedKeys
    Setting(100, 1818, kBool),  // AutoSaveConfig
    Setting(101, 1819, kBool),  // CryptAllFiles
    Setting(102, 1820, kBool),  // OpeningScreen
    Setting(103, 1821, kBool),  // AutoUpdateBaud
    Setting(104, 1822, kBool),  // FlushCache
    Setting(105, 1823, kBool),  // JumpPhoneHangup
    Setting(106, 1824, kBool),  // AutoSaveScrollBack
    Setting(107, 1825, kBool),  // AutoSaveTagFile
};

// DialerAbort is written after AutoAppendCap, but its byte is the last of the toggles.
constexpr Line kTogglesMiddleLines[] = {
    Setting(108, 1826, kBool),  // AutoSaveHistory
    Setting(109, 1827, kBool),  // BigConnect
    Setting(110, 1828, kBool),  // JumpBackToPhone
    Setting(111, 1829, kBool),  // BackupFiles
    Setting(112, 1830, kBool),  // ShowCtrl
    Setting(113, 1831, kBool),  // ShowAlt
    Setting(114, 1832, kBool),  // ShowCtrlShift
    Setting(115, 1833, kBool),  // AfterTransferNoise
    Setting(116, 1834, kBool),  // AutoOpenCapture
    Setting(117, 1835, kBool),  // AutoOverwriteCap
    Setting(427, 1836, kBool),  // AutoAppendCap
    Setting(118, 1856, kBool),  // DialerAbort
    Setting(119, 1837, kBool),  // ChatWrapper
    Setting(120, 1838, kBool),  // BeepKey
    Setting(121, 1839, kBool),  // CtrlCodesInCapture
    Setting(122, 1840, kBool),  // BlindSupport
    Setting(123, 1841, kBool),  // PasswordCheck
    Setting(124, 1842, kBool),  // AutoUntagDialer
    Setting(125, 1843, kBool),  // ProgramInfo
    Setting(126, 1844, kBool),  // DescriptionImport
    Setting(127, 1845, kBool),  // CaptureKeystrokes
    Setting(128, 1846, kBool),  // AskDeviceAtStart
    Setting(129, 1847, kBool),  // SaveBeforeDial
};

constexpr Line kTogglesRightLines[] = {
    Setting(421, 1848, kBool),  // EndPic
    Setting(422, 1849, kBool),  // ShowConnectBaud
    Setting(423, 1850, kBool),  // TransferSlice
    Setting(425, 1852, kBool),  // AskChangePhone
    Setting(428, 1853, kBool),  // SecondBackup
    Setting(429, 1854, kBool),  // DeafSwitch
    Setting(430, 1855, kBool),  // ChangeSort
};

}  // namespace

extern const Section kTogglesLeft{"Toggles left", kTogglesLeftLines};
extern const Section kTogglesMiddle{"Toggles middle", kTogglesMiddleLines};
extern const Section kTogglesRight{"Toggles right", kTogglesRightLines};

}  // namespace dravlo::config
