// `qormfc_app_main`: the executable's entry point (see mfc/win_main.h).
#include "mfc/win_main.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
