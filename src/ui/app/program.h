#pragma once
// The program's body, from the application object to the end of the message loop. The
// executable's main runs it as it is; the start-up benchmark runs the same road in a process
// of its own, on a library in a folder of its choice, and watches the steps.
#include <string>

#include "ui/app/startup_steps.h"

namespace zelvo {

struct ProgramRun {
  // The folder the program takes for its own, where it opens the library "zelvo.dat" (with a
  // trailing separator); empty: the folder of the executable, as for every user.
  std::string ProgramFolder;
  StartupObserver Observer;  // told each step of the start; empty in the program itself
};

// Runs the program with its command line; returns the process's exit code.
int RunProgram(int argc, char** argv, const ProgramRun& run = {});

}  // namespace zelvo
