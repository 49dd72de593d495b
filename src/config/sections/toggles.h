// SPDX-License-Identifier: MIT
// Toggles left, Toggles middle, Toggles right: the toggle bytes 1804 to 1856 of the block, one
// Bool each. Byte 1851 belongs to no keyword and passes through an import unchanged.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// Each toggle is one byte wide and the 22 rows follow the block without a gap, so a row's position
// is 1804 plus its index: QuickDial, with eleven rows before it, lies at 1815. The last row, at
// 1825, is followed by the first of the middle table at 1826.
inline constexpr Row kTogglesLeftRows[] = {
    Setting(Keyword::Sound, 1804, kBool),
    Setting(Keyword::BlockInfo, 1805, kBool),
    Setting(Keyword::HidePasswords, 1806, kBool),
    Setting(Keyword::ConnectNoise, 1807, kBool),
    Setting(Keyword::UseMouse, 1808, kBool),
    Setting(Keyword::TagAdvance, 1809, kBool),
    Setting(Keyword::AutoAnsi, 1810, kBool),
    Setting(Keyword::StartPhone, 1811, kBool),
    Setting(Keyword::AreYouSureAltX, 1812, kBool),
    Setting(Keyword::AreYouSureAltH, 1813, kBool),
    Setting(Keyword::OpenLogAtStart, 1814, kBool),
    Setting(Keyword::QuickDial, 1815, kBool),
    Setting(Keyword::StartInTop, 1816, kBool),
    Setting(Keyword::UseEnhancedKeys, 1817, kBool),
    Setting(Keyword::AutoSaveConfig, 1818, kBool),
    Setting(Keyword::CryptAllFiles, 1819, kBool),
    Setting(Keyword::OpeningScreen, 1820, kBool),
    Setting(Keyword::AutoUpdateBaud, 1821, kBool),
    Setting(Keyword::FlushCache, 1822, kBool),
    Setting(Keyword::JumpPhoneHangup, 1823, kBool),
    Setting(Keyword::AutoSaveScrollBack, 1824, kBool),
    Setting(Keyword::AutoSaveTagFile, 1825, kBool),
};

// DialerAbort is written after AutoAppendCap, but its byte is the last of the toggles.
inline constexpr Row kTogglesMiddleRows[] = {
    Setting(Keyword::AutoSaveHistory, 1826, kBool),
    Setting(Keyword::BigConnect, 1827, kBool),
    Setting(Keyword::JumpBackToPhone, 1828, kBool),
    Setting(Keyword::BackupFiles, 1829, kBool),
    Setting(Keyword::ShowCtrl, 1830, kBool),
    Setting(Keyword::ShowAlt, 1831, kBool),
    Setting(Keyword::ShowCtrlShift, 1832, kBool),
    Setting(Keyword::AfterTransferNoise, 1833, kBool),
    Setting(Keyword::AutoOpenCapture, 1834, kBool),
    Setting(Keyword::AutoOverwriteCap, 1835, kBool),
    Setting(Keyword::AutoAppendCap, 1836, kBool),
    Setting(Keyword::DialerAbort, 1856, kBool),
    Setting(Keyword::ChatWrapper, 1837, kBool),
    Setting(Keyword::BeepKey, 1838, kBool),
    Setting(Keyword::CtrlCodesInCapture, 1839, kBool),
    Setting(Keyword::BlindSupport, 1840, kBool),
    Setting(Keyword::PasswordCheck, 1841, kBool),
    Setting(Keyword::AutoUntagDialer, 1842, kBool),
    Setting(Keyword::ProgramInfo, 1843, kBool),
    Setting(Keyword::DescriptionImport, 1844, kBool),
    Setting(Keyword::CaptureKeystrokes, 1845, kBool),
    Setting(Keyword::AskDeviceAtStart, 1846, kBool),
    Setting(Keyword::SaveBeforeDial, 1847, kBool),
};

// Read the pairs from left to right, then down; that is the order of the rows. The positions skip
// 1851, so from AskChangePhone on they are one higher than counting from 1848 would give: it is
// the fourth row, yet lies at 1852 and not at 1851. The table stops at 1855 because 1856 is
// already taken by DialerAbort in the middle table.
inline constexpr Row kTogglesRightRows[] = {
    Setting(Keyword::EndPic, 1848, kBool),        Setting(Keyword::ShowConnectBaud, 1849, kBool),
    Setting(Keyword::TransferSlice, 1850, kBool), Setting(Keyword::AskChangePhone, 1852, kBool),
    Setting(Keyword::SecondBackup, 1853, kBool),  Setting(Keyword::DeafSwitch, 1854, kBool),
    Setting(Keyword::ChangeSort, 1855, kBool),
};

}  // namespace section_rows

// Covers bytes 1804 to 1825, one for each of its 22 rows.
inline constexpr Section kTogglesLeft{"Toggles left", section_rows::kTogglesLeftRows};
// Its 23 rows use bytes 1826 to 1847 and then 1856. The lowest and highest positions therefore
// enclose the whole right section, so they can't serve as the bounds of this one.
inline constexpr Section kTogglesMiddle{"Toggles middle", section_rows::kTogglesMiddleRows};
// Its seven rows lie between two bytes of the middle section, 1847 and 1856. Together the three
// sections hold 52 rows for the 53 bytes from 1804 to 1856, the difference being byte 1851.
inline constexpr Section kTogglesRight{"Toggles right", section_rows::kTogglesRightRows};

}  // namespace dravlo::config
