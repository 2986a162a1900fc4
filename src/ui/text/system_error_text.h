#pragma once
// The operating system's reasons for a failed file or folder operation, in the program's
// own Russian words. The engine's errors carry the error number of the call that failed;
// every window that reports such a failure to the user says the reason through this.
#include <QString>

namespace zelvo {

// A short reason that fits after a colon: "недостаточно места на диске". An unknown
// number gives a general text with the number, never the system's English message.
QString SystemErrorText(int errorNumber);

}  // namespace zelvo
