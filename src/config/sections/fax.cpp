// FAX: bytes 16057 to 16624 of the block. Byte 16476 belongs to no keyword; keyword 476,
// UseComposer, has no field and no line. Eight texts are read from the whole rest of the line.
#include "config/sections.h"

namespace dravlo::config {
namespace {

constexpr Line kFaxLines[] = {
    Setting(444, 16057, kByte),                              // FaxDevice
    Setting(445, 16058, kByte),                              // ReceiveClass
    Setting(446, 16059, kByte),                              // FaxClass
    Setting(447, 16060, kInt32),                             // FaxBPSrate
    Setting(448, 16064, kChar),                              // FaxECM
    Setting(449, 16065, PlainText(20), Source::RestOfLine),  // FaxInitStr
    Setting(450, 16086, PlainText(30), Source::RestOfLine),  // FaxDialPrefix
    Setting(451, 16117, PlainText(20), Source::RestOfLine),  // StationIdStr
    Setting(452, 16138, kByte),                              // FaxRingCount
    Setting(453, 16139, kByte),                              // FaxSendRetries
    Setting(454, 16140, kWord),                              // FaxDelay
    Setting(455, 16142, kWord),                              // FaxWidth
    Setting(456, 16144, kBool),                              // FaxFine
    Setting(457, 16145, PlainText(76), Source::RestOfLine),  // HeaderText
    Setting(458, 16222, kByte),                              // PageSize
    Setting(459, 16223, kByte),                              // TopMargin
    Setting(460, 16224, kWord),                              // LeftMargin
    Setting(461, 16226, kBool),                              // FaxControl
    Setting(462, 16227, kBool),                              // FaxSlowInit
    Setting(463, 16228, PlainText(12)),                      // MultiList
    Setting(464, 16241, PlainText(12)),                      // MultiFile
    Setting(465, 16254, PlainText(12)),                      // MultiCover
    Setting(466, 16267, kWord),                              // MultiTime
    Setting(467, 16269, PlainText(12), Source::RestOfLine),  // FaxPassword
    Setting(468, 16282, kBool),                              // AutoEncrypt
    Setting(469, 16283, PlainText(46)),                      // FaxFilePath
    Setting(470, 16330, PlainText(46)),                      // FaxInPath
    Setting(471, 16377, PlainText(46)),                      // FaxOutPath
    Setting(472, 16424, PlainText(12)),                      // FontFile
    Setting(473, 16437, PlainText(12)),                      // HPFontFile
    Setting(474, 16450, PlainText(12)),                      // LogoFile
    Setting(475, 16463, PlainText(12)),                      // DefCoverFile
    Setting(477, 16477, PlainText(8)),                       // FaxPhone
    Setting(478, 16486, kByte),                              // tPrinter
    Setting(479, 16487, PlainText(46)),                      // PrintDest
    Setting(480, 16534, kBool),                              // UseScaling
    Setting(481, 16535, kBool),                              // SuppressBlanks
    Setting(482, 16536, kBool),                              // AutoPrint
    Setting(483, 16537, kBool),                              // PrintHeader
    Setting(484, 16538, PlainText(30), Source::RestOfLine),  // FaxFrom
    Setting(485, 16569, PlainText(30), Source::RestOfLine),  // FaxTo
    Setting(486, 16600, PlainText(24), Source::RestOfLine),  // FaxNum
};

}  // namespace

extern const Section kFax{"FAX ", kFaxLines};

}  // namespace dravlo::config
