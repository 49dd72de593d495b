// SPDX-License-Identifier: MIT
// Writes examples/CORVANE.CFG: a fully synthetic configuration of version 1.51 with plausible
// settings, made by this project alone. Run: make_sample examples/CORVANE.CFG
//
// Its export is the golden file, so the sample is chosen to show a mistake in the setting
// tables: every text read from the rest of the line holds an inner blank; in every record any
// two tokens differ in at least one element (its flags run through the binary patterns across
// the first elements); empty texts, a device with a blank letter and an empty token 22, users
// with partial addresses (zone and net, or the zone, taken from the first user's), and signed
// fields at their limits.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "config/container.h"
#include "support/config_builder.h"
#include "textfile/export.h"
#include "textfile/import.h"

namespace {

// The settings of the sample, as text-file lines.
constexpr std::string_view kSettings = R"(AutoPaletteMono      1
AutoPaletteColor     2
WindowSound          True
Explode              3
DirectVideo          1
ScreenBlankSeconds   300
ShowSnakes           True
FadeOut              True
StartUpLength        5
CustomRegs           1 8 27 0 2 3 4 5 6 7 9 65535
CustomNote           Office_modem Home _
BackgroundHigh       True
C_Information        31
C_InformationBold    27
C_Terminal           7
C_StatusLine         48
C_StatusHigh         63
C_Menus              30
C_MenuLine           23
C_MenuHead           78
C_MenuText           112
C_MenuTextHigh       116
C_MenuTextBold       126
C_Edit               79
C_MenuBar            47
C_PhoneTop           31
C_PhoneText          27
C_PhoneBar           113
C_HelpMenu           48
C_HelpMenuHigh       62
C_ChatRemote         14
C_ChatLocal          10
DefaultDevice        1
UArtSettings         $03F8 $04 $01 $02F8 $03 $02 $03E8 $05 $06 $02E8 $07 $08 $0100 $09 $0A $0200 $0B $0C $0300 $0D $0E $0400 $0F $10
Device__1            1 0 Desk_modem 115200 False 8 N 2 4096 2048 True False True 3 False True 5 6 7 False True COM1 9
Device__2            2 0 Null_cable 2147483647 False 8 E 1 1024 1024 False True True 2 False False 0 0 0 True True _ 0
Device__3            3 0 _ -2147483648 False 7 _ 2 512 512 False False False 0 True True 0 0 0 True True _ 0
Device__4             0 0 _ 0 False 8 N 1 0 0 False False False 0 False False 0 0 0 False False _ 0
Device__5             0 0 _ 0 False 8 N 1 0 0 False False False 0 False False 0 0 0 False False _ 0
Device__6             0 0 _ 0 False 8 N 1 0 0 False False False 0 False False 0 0 0 False False _ 0
Device__7             0 0 _ 0 False 8 N 1 0 0 False False False 0 False False 0 0 0 False False _ 0
Device__8             0 0 _ 0 False 8 N 1 0 0 False False False 0 False False 0 0 0 False False _ 0
Device__9             0 0 _ 0 False 8 N 1 0 0 False False False 0 False False 0 0 0 False False _ 0
Device_10             0 0 _ 0 False 8 N 1 0 0 False False False 0 False False 0 0 0 False False _ 0
SwapMethod           2
ShellSwap            True
WarnDays             14
ScrollBackBufferSize 64000
Use24Hour            True
PauseTime            2
PauseChar            ~
TagChar              +
BackEd               <
WarnMinutes          5
InformationTime      3
LogSize              512
InactivitySeconds    600
SoundOnOff           1320 880
AutoPassword         1
Country              47
DateSep              .
TimeSep              :
DecimalSep           ,
ThousandSep          .
LineSep              |
FindDrives           $0000000C
ScanDrives           $00000004
ScrollRelease        True
MenuBack             #
StatusOnOffline      1 2 3 4
External__1          ZIP C:\TOOLS\PKZIP.EXE_-ex
External__2          ARJ C:\TOOLS\ARJ.EXE_a
External__3          _ C:\TOOLS\VIEWER.EXE
External__4          GIF
Sound                True
BlockInfo            True
UseMouse             True
AutoAnsi             True
AreYouSureAltX       True
QuickDial            True
UseEnhancedKeys      True
OpeningScreen        True
AutoSaveHistory      True
BackupFiles          True
AutoAppendCap        True
DialerAbort          True
PasswordCheck        True
EndPic               True
ChangeSort           True
InitString__1        ATZ|
InitString__2        AT&F&C1&D2_S0=0|
InitString__6        ATM0|
InitString_10        AT&W|
SendAllAtStart       False
ConnectString        CONNECT
DialPrefix__1        ATDT
DialPrefix__2        ATDP
DialPrefix__3        ATX3DT_
DialSuffix__1        |
ExitString           ATZ|
NoConnect__1         BUSY
NoConnect__2         NO_CARRIER
NoConnect__3         NO_DIALTONE
NoConnect__4         VOICE
DtrTiming            5
HangUpString         ~~~+++~~~ATH0|
Ring                 RING
OkString             OK
DialCancelString     |
DialTime             45
ReDialDelay          3
ReDialPause          60
AutoAnswer           ATS0=1|
PickItUp             True
BeforeChange         ATZ|
AfterChange          AT&F|
ModemStringDelay     2
ForceInit            True
DownloadPath__1      C:\DOWN\
DownloadPath__2      D:\FILES\
CurrentDownload      1
WildCards__1         *.ZIP C:\TOOLS\PKUNZIP.EXE_-v
WildCards__2         *.GIF C:\TOOLS\VIEWER.EXE
WildCards__3         _ C:\TOOLS\LIST.COM
UploadPath           C:\UP\
ScriptPath           C:\CORVANE\SCRIPTS\
PhonePath            C:\CORVANE\
EditorName           C:\DOS\EDIT.COM_/H
ListName             C:\TOOLS\LIST.COM
ProtocolPath         C:\CORVANE\PROT\
CapturePath          C:\CORVANE\CAP\
ShellPath            C:\COMMAND.COM
SwapFile             C:\CORVANE\SWAP.$$$
LogFile              C:\CORVANE\CORVANE.LOG
SemaPhoreDirectory   C:\SEMA\
SemaExitFile         EXIT.SEM
QWKFile__1           HOME.QWK
CaptureFile          CAPTURE
TranslateFile        NORDIC
A_StripHigh          False
A_RemoteAbort        24
A_LocalEcho          True
A_LinePace           10
A_CharPace           0
A_UpCrTransLate      1
A_DwLfTransLate      2
Z_CRC32              True
Z_Recovery           True
Z_Signature          2A2A184230
Z_AutoUpload         True
CPSadjust            12
HangUpAfterWait      30
Internal__1          True Z
Internal__2          True Y
Internal__3          False X
Internal__4          False _
Internal__5          False _
Internal__6          False _
Internal__7          False _
Internal__8          False _
Internal__9          False _
Internal__10         False _
PRecs__1             Kermit_batch C:\CORVANE\PROT\KERMIT.EXE_-s KERMIT.LOG False True False True False K C:\CORVANE\PROT\KERMIT.EXE_-r KERMIT.ERR True 4B45524D
PRecs__2             Ymodem_G C:\CORVANE\PROT\YG.EXE _ False False True True False G C:\CORVANE\PROT\YG.EXE_-r _ False 59
PRecs__3             Sealink _ _ False False False False True S _ _ True
PRecs__4            _ _ _ False False False False False _ _ _ False
PRecs__5            _ _ _ False False False False False _ _ _ False
PRecs__6            _ _ _ False False False False False _ _ _ False
PRecs__7            _ _ _ False False False False False _ _ _ False
PRecs__8            _ _ _ False False False False False _ _ _ False
PRecs__9            _ _ _ False False False False False _ _ _ False
PRecs_10            _ _ _ False False False False False _ _ _ False
PRecs_11            _ _ _ False False False False False _ _ _ False
PRecs_12            _ _ _ False False False False False _ _ _ False
Protocol             1
AutoOn               True
Terminal             2
Term__1              1 ANSI-BBS ANSI False True False True False True False True
Term__2              2 VT100 VT102 False False True True False False True True
Term__3              3 AVATAR _ False False False False True True True True
IsHostAnOpenSystem   False
HostInit             ATS0=1M0|
HostDownload         C:\HOST\DOWN\
HostUp               C:\HOST\UP\
ShutDownPassword     CLOSE-NOW
HostSound            True
HostRing             2
FaxAllow             True
FaxInit              AT+FCLASS=2|
FaxAnswer            ATA|
FaxCommand           C:\FAX\RECEIVE.BAT_%1
HostExternal__1      DOOR C:\HOST\DOOR.BAT
HostExternal__2      _ RUN.BAT
LastCaller           Guest
SettleDownTime       2
LoginTimeout         60
AutoName__1          Harbour_BBS
AutoName__2          Fjord_Net
AutoPwd__1           north-wind
MiniScript__1        HARBOUR.SCR Login_script
MiniScript__5        _ FALLBACK
Location             Bergen,_Norway
PhoneNum             +47-55-000000
ActiveUser           1
IEMSI                True
IEMSIinfotime        10
User__1              Kari_Nordmann Kari Harbour_BBS north-wind False True False True False True False True False True Bergen 2:236/12.5 False 1 3 Sysop
User__2              Ola_Nordmann _ _ _ False False True True False False True True False False _ 100 True 0 0 _
User__3              Guest Guest_user Fjord_Net guest False False False False True True True True False False Oslo 230/7 False 4 2 Visitor
User__4              _ Anon _ _ False False False False False False False False True True _ 5:1/1 True 0 0 _
CalculateCosts       True
CostFile__1          LOCAL.CST
ShowCostsBefore      True
MaxCosts             2147483647
Currency             NOK
DecimalPoint         2
PayByPeriod          60
MaxCostsPerDay       -2147483648
MaxCostsPerDayUsed   250
Currency2            EUR
CurrencyDiv2         -1150
AsciiReceiveFile     C:\CORVANE\ASCII.RCV
FileList             C:\CORVANE\FILES.LST
HistoryFile          C:\CORVANE\HISTORY.LOG
LastScript           HARBOUR
TagGenerate          C:\CORVANE\TAGS.TXT
PadSearch            *.PAD
GMT                  -32768
Boss__1              Harbour_BBS +47-55-111111 12 5 secret True False
Boss__2              _ _ 0 0 _ False False
EmsiProfile          1
ZoneMatch            True
Inbound              C:\MAIL\IN\
Outbound             C:\MAIL\OUT\
Nodelist__1          NODELIST
PasswordFile         PASSWORD.LST
PhoneConvert__1      +47- _
PhoneConvert__2      _ 9
ModemMatch__1        V34 CONNECT_28800
SendBBS              True
MaxRedial            20
PointEditor          C:\DOS\EDIT.COM
PickUpMail           True
NegotiateStyle       1
AutoRequest__1       1 2 FILES
AutoRequest__3       2 7
BBSpos               1 2 3 4 5 6 7 8 9 10 11 12
FaxDevice            1
ReceiveClass         2
FaxClass             2
FaxBPSrate           14400
FaxECM               Y
FaxInitStr           AT&F &C1 +FCLASS=2
FaxDialPrefix        ATX3 DT
StationIdStr         +47 55 000000
FaxRingCount         2
FaxSendRetries       3
FaxDelay             500
FaxWidth             1728
FaxFine              True
HeaderText           Harbour office   fax page
PageSize             1
TopMargin            2
LeftMargin           10
MultiList            MULTI.LST
MultiTime            120
FaxPassword          fax  word
AutoEncrypt          False
FaxFilePath          C:\FAX\
FaxInPath            C:\FAX\IN\
FaxOutPath           C:\FAX\OUT\
FontFile             FONT.FNT
LogoFile             LOGO.PCX
DefCoverFile         COVER.TXT
FaxPhone             5500000
tPrinter             1
PrintDest            LPT1
UseScaling           True
PrintHeader          True
FaxFrom              Kari Nordmann
FaxTo                Harbour office
FaxNum               +47 55 111111
)";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUTPUT\n");
    return 2;
  }
  try {
    dravlo::testing::ConfigBuilder builder;
    builder.Version("1.51").Lines(kSettings);
    dravlo::config::ConfigRecord record = builder.Build();
    // One pass through its own text file, so that exporting and importing the sample gives back
    // the same bytes (an empty text of a multi-token line comes back as one blank).
    const std::string text =
        dravlo::textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", {1, 1, 2027});
    dravlo::textfile::ImportText(record, text, nullptr);
    dravlo::config::StoreCheck(record);
    dravlo::testing::WriteFileBytes(argv[1], dravlo::testing::BytesOf(record));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample: %s\n", error.what());
    return 1;
  }
  return 0;
}
