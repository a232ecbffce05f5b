/*
 * Gives the program's resource numbers as compile-time integers, which serve as the keys of the
 * command, menu, dialog and string tables. A number has to be unique only inside the table it is
 * looked up in: commands and strings share one set of keys, menus and dialogs are searched apart
 * from each other, and control numbers start again from dialog to dialog. Some constants are the
 * base of a run to which code adds an index, so the numbers behind them are taken too. Being
 * inline constexpr, they can be included in many source files and used in tables built at compile
 * time.
 */
#pragma once

// The numbers of the program's resources: commands, menus, dialogs, controls
// and strings. Commands keep the numbers of their menu items and keys.

namespace quorvex {

// --- File and application ---
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT = 57607;
// Sixteen numbers (57631 - 57616 + 1) belong to the recent files. The command table has a row for
// the first one only: findCommand turns 57620, for example, back into 57616, while the string
// table holds an entry for each of the sixteen. A new command must not take a number inside this
// run.
inline constexpr int ID_FILE_MRU_FILE1 = 57616; // 57616-57631: recent-file entries
inline constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_HELP_GUIDE = 57667; // Quorvex Help: the guide in the browser

// --- Edit ---
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_CLEAR_ALL = 57633; // Clear Empties
inline constexpr int ID_EDIT_SELECT_ALL = 57642;
inline constexpr int ID_EDIT_SELECTNONE = 32771;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_RENAME = 32773;
inline constexpr int ID_EDIT_DUPLICATE = 32774;
inline constexpr int ID_EDIT_ITEM = 32794;
inline constexpr int ID_EDIT_VIEWLINKS = 32793;
inline constexpr int ID_EDIT_CATEGORIES = 32789;
inline constexpr int ID_EDIT_FINDBYCATEGORY = 32790;
inline constexpr int ID_SORT_ASCENDING = 32785;
inline constexpr int ID_SORT_DESCENDING = 32786;
inline constexpr int ID_MOVE_TOTOP = 32775;
inline constexpr int ID_MOVE_UP = 32776;
inline constexpr int ID_MOVE_DOWN = 32777;
inline constexpr int ID_MOVE_TOBOTTOM = 32778;

// --- Tools ---
inline constexpr int ID_TOOLS_KEEP_LINKS = 32800;
inline constexpr int ID_TOOLS_SELECT_UNUSED = 32801;
inline constexpr int ID_TOOLS_SELECT_BROKEN_LINKS = 32802;
inline constexpr int ID_TOOLS_EXPORT_LIST = 32803;
inline constexpr int ID_TOOLS_SELECT_DUPLICATES = 32804;
inline constexpr int ID_TOOLS_COMPARE_WITH = 32805;
inline constexpr int ID_TOOLS_EXPORT_SYSEX = 32806;
inline constexpr int ID_TOOLS_MIDI_SETTINGS = 32807;
inline constexpr int ID_TOOLS_RECEIVE = 32808;
inline constexpr int ID_TOOLS_SEND = 32809;
inline constexpr int ID_TOOLS_AUDITION = 32810;
inline constexpr int ID_TOOLS_SEND_AT = 32811;
// The numbers do not decide the place in the menu. Paste Over (32820) stands before Select Unused
// (32801) there, because the order of the rows in the command table counts.
inline constexpr int ID_TOOLS_PASTE_OVER = 32820;
inline constexpr int ID_TOOLS_PASTE_WITH_PROGRAMS = 32821;
inline constexpr int ID_TOOLS_INITIALIZE = 32822;
inline constexpr int ID_TOOLS_SELECT_BY_MULTISAMPLE = 32830;
inline constexpr int ID_TOOLS_PROGRAM_DETAILS = 32831;

// --- View and Window ---
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_LIBRARY = 32870;
inline constexpr int ID_WINDOW_NEW = 57648;
inline constexpr int ID_WINDOW_ARRANGE = 57649;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// --- Resources ---
inline constexpr int IDR_MAINFRAME = 128;    // menu, accelerators, toolbar, icon, title
// The same number is also the key of the document string in the string table, just as 128 is both
// a menu and the title string.
inline constexpr int IDR_PCGTYPE = 129;      // document template, its menu and icon
// Equal to IDD_FIND without a clash, since findMenu and findDialogTemplate search separate tables.
inline constexpr int IDR_CONTEXT_MENU = 133; // the item list's popup

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_FORMVIEW = 101;
inline constexpr int IDD_RENAME = 132;
inline constexpr int IDD_FIND = 133;
inline constexpr int IDD_CATEGORY_NAMES = 134;
inline constexpr int IDD_SET_CATEGORIES = 135;
inline constexpr int IDD_FIND_BY_CATEGORY = 136;
inline constexpr int IDD_VIEW_LINKS = 138;
inline constexpr int IDD_EDIT_COMBINATION = 139;
inline constexpr int IDD_COMPARE_WITH = 140;
inline constexpr int IDD_MIDI_SETTINGS = 141;
inline constexpr int IDD_RECEIVE = 142;
inline constexpr int IDD_SEND_AT = 143;
inline constexpr int IDD_PROGRAM_DETAILS = 150;
inline constexpr int IDD_SELECT_BY_MULTISAMPLE = 151;
inline constexpr int IDD_PASTE_WITH_PROGRAMS = 152;

// --- Strings ---
inline constexpr int IDS_APP_TITLE = 57344;  // "Quorvex"
// These keys lie in the same table as the commands' prompts. A command given one of these numbers
// would lose its prompt, because the fixed strings are entered first and a later entry does not
// replace them.
inline constexpr int IDS_IDLE_MESSAGE = 57345; // "Ready"

// --- Controls ---
inline constexpr int IDC_STATIC = -1;
// Windows numbers its standard dialog buttons in the same way.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// form 101
inline constexpr int IDC_BANK = 1004;
inline constexpr int IDC_ITEMS = 1005;
inline constexpr int IDC_STATUS = 1006;
// dialogs 132, 133
inline constexpr int IDC_RENAME_ENTRY = 1007;
inline constexpr int IDC_FIND_ENTRY = 1008;
// dialog 100
inline constexpr int IDC_CHECK_NOW = 1001;
inline constexpr int IDC_LATEST_VERSION = 1018;
// dialog 134
inline constexpr int IDC_RENAME_SELECTED = 1001;
// Numbers here overlap those of other dialogs: 1012 is a list box in dialog 134 and the User
// drop-down in 135 and 136. A control number therefore means something only together with its
// dialog.
inline constexpr int IDC_PROGRAM_FACTORY = 1009;
inline constexpr int IDC_SELECT_NONE = 1010;
inline constexpr int IDC_PROGRAM_USER = 1012;
inline constexpr int IDC_COMBINATION_FACTORY = 1013;
inline constexpr int IDC_COMBINATION_USER = 1014;
// dialogs 135, 136
inline constexpr int IDC_FACTORY_COMBO = 1011;
// Dialogs 135 and 136 use this whole set with the same meanings, so a change of a number here
// reaches both.
inline constexpr int IDC_USER_COMBO = 1012;
inline constexpr int IDC_RADIO_A = 1013;
inline constexpr int IDC_RADIO_B = 1014;
inline constexpr int IDC_RADIO_A_AND_B = 1015;
inline constexpr int IDC_RADIO_A_OR_B = 1016;
// dialog 138
inline constexpr int IDC_LINKS = 1005;
inline constexpr int IDC_LINKS_TEXT = 1006;
inline constexpr int IDC_LINKS_ITEM_TITLE = 1007;
inline constexpr int IDC_LINKS_LINKED_TITLE = 1008;
// dialog 139
inline constexpr int IDC_TIMBRE_MODE1 = 1011;    // 1011-1018
// Four runs of eight, one number for each row: row index 2 has mode 1013, bank 1021, channel 1037
// and program 1045. The mode run ends at 1018, directly before this one, so a ninth row would need
// the runs moved apart.
inline constexpr int IDC_TIMBRE_BANK1 = 1019;    // 1019-1026
inline constexpr int IDC_COMBINATION_HEADER = 1027;
inline constexpr int IDC_TIMBRE_CHANNEL1 = 1035; // 1035-1042
inline constexpr int IDC_TIMBRE_PROGRAM1 = 1043; // 1043-1050
// dialog 140
inline constexpr int IDC_COMPARE_LIST = 1005;
inline constexpr int IDC_COMPARE_TEXT = 1006;
inline constexpr int IDC_COMPARE_ITEM_TITLE = 1007;
inline constexpr int IDC_COMPARE_KIND_TITLE = 1008;
inline constexpr int IDC_COMPARE_DOCUMENT = 1009;
inline constexpr int IDC_COMPARE_COPY = 1010;
inline constexpr int IDC_COMPARE_SAVE = 1011;
// dialog 141
inline constexpr int IDC_MIDI_OUTPUT = 1010;
inline constexpr int IDC_MIDI_INPUT = 1011;
inline constexpr int IDC_MIDI_CHANNEL = 1012;
inline constexpr int IDC_MIDI_PACING = 1013;
inline constexpr int IDC_MIDI_DETECT = 1014;
inline constexpr int IDC_MIDI_FOUND = 1015;
inline constexpr int IDC_MIDI_AUDITION_AS_YOU_GO = 1016;
// dialog 142
inline constexpr int IDC_RECEIVE_WHAT = 1010;
// dialog 143
inline constexpr int IDC_SEND_BANK = 1010;
inline constexpr int IDC_SEND_PLACE = 1011;
// dialog 150
inline constexpr int IDC_DETAILS = 1005;
inline constexpr int IDC_DETAILS_HEADER = 1006;
inline constexpr int IDC_DETAILS_COPY = 1007;
// dialog 151
inline constexpr int IDC_MULTISAMPLE_ENTRY = 1007;
// dialog 152
inline constexpr int IDC_PLAN_TEXT = 1006;
inline constexpr int IDC_PLAN_BANK = 1007;
inline constexpr int IDC_PLAN_LINES = 1008;
inline constexpr int IDC_PLAN_WITHOUT = 1009;

} // namespace quorvex
