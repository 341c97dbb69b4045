// The executable's start-up: what the program's entry point does for the application object it declares.
//
// An executable links `qormfc_app_module` (its module state is the application's) and `qormfc_app_main`, whose
// main() answers AfxWinMain(argc, argv) as the process's exit status. AfxWinMain:
//   - with QOR_UI_SCRIPT set in the environment, reads the UI script from the file it names (a path of this host)
//     and installs a scripted UI driver for the whole run (win/ui_script.h); a script that cannot be read or does
//     not parse ends the program with -1 before anything starts, its error on the standard error. The program's
//     command line stays its own. With QOR_UI_TRANSCRIPT set, the driver's transcript is written to the file it
//     names when the program ends (one line each, as ScriptedDriver::TranscriptText). Without a script, the
//     default driver answers every modal box as a script with no step left;
//   - sets the module's instance and resource handles to the executable, the application's m_hInstance and names
//     (from the executable's file name: "qor_mgr" for ".../qor_mgr"), m_lpCmdLine (argv[1..] joined as
//     mfc/command_line_text.h says, so that ParseCommandLine gives each argument back whole) and m_nCmdShow (SW_SHOWNORMAL);
//   - calls InitInstance. FALSE (or an exception leaving it) destroys the main window if one was made, calls
//     ExitInstance and ends the program with -1 (it did not start);
//   - otherwise answers Run's result (ExitInstance's), the main window having been closed (see mfc/app.h).
// Without an application object it answers -1.
#pragma once

// What a program asks of AfxWinMain beyond the above.
struct AfxWinMainOptions {
  // Nonzero: a run with a script that was not followed (win/script_problems.h: a step that failed or was never used,
  // a message box no step answered) lists the problems on the standard error, headed by "<program>: the script was
  // not followed: <counts>", and ends with this status in place of a 0 of its own.
  int scriptNotFollowedStatus = 0;
};

int AfxWinMain(int argc, char** argv);
int AfxWinMain(int argc, char** argv, const AfxWinMainOptions& options);
