// The program: one instance, the splash window, the checks of the library file, then the
// main window and the message loop (ui/app/program.cpp).
#include "ui/app/program.h"

int main(int argc, char** argv) { return zelvo::RunProgram(argc, argv); }
