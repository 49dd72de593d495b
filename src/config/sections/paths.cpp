// Filenames and paths: bytes 2945 to 4842 of the block. The 21 bytes 4765 to 4785 belong to no
// keyword and pass through an import unchanged.
#include "config/sections.h"

namespace dravlo::config {
namespace {

// The wildcard entry, 60 bytes: a short text that always gives a word, then a longer one.
constexpr Token kWildCardEntry[] = {
    {0, NeverEmptyText(12)},
    {13, UnderscoreText(46)},
};

constexpr Line kPathsLines[] = {
    Array(165, 3, 2945, 47, PlainText(46)),  // DownloadPath__1 .. DownloadPath__3
    Setting(168, 3086, kByte),               // CurrentDownload
    // WildCards__1 .. WildCards_16
    RecordArray(169, 16, 3087, 60, kWildCardEntry, Trailing::None),
    Setting(185, 4047, PlainText(46)),       // UploadPath
    Setting(186, 4094, PlainText(46)),       // ScriptPath
    Setting(187, 4141, PlainText(46)),       // PhonePath
    Setting(188, 4188, UnderscoreText(46)),  // EditorName
    Setting(189, 4235, UnderscoreText(46)),  // ListName
    Setting(190, 4282, PlainText(46)),       // ProtocolPath
    Setting(191, 4329, PlainText(46)),       // CapturePath
    Setting(192, 4376, PlainText(46)),       // ShellPath
    Setting(193, 4423, PlainText(46)),       // SwapFile
    Setting(194, 4470, PlainText(46)),       // UtilityPath
    Setting(195, 4517, PlainText(46)),       // LogFile
    Setting(196, 4564, PlainText(46)),       // ManualPath
    Setting(197, 4611, PlainText(46)),       // AfterDownload
    Setting(198, 4658, PlainText(46)),       // AfterUpload
    Setting(436, 4705, PlainText(46)),       // SemaPhoreDirectory
    Setting(437, 4752, PlainText(12)),       // SemaExitFile
    Array(199, 3, 4786, 13, PlainText(12)),  // QWKFile__1 .. QWKFile__3
    Setting(202, 4825, PlainText(8)),        // CaptureFile
    Setting(203, 4834, PlainText(8)),        // TranslateFile
};

}  // namespace

extern const Section kFilenamesAndPaths{"Filenames and paths", kPathsLines};

}  // namespace dravlo::config
