#pragma once
// Starting the window toolkit in the game and in its companion.
//
// The toolkit ends the process on an error it cannot go on from (a display
// that refuses the connection, no GLX), with a message of its own. Started
// through here, the program ends instead with kToolkitFailedStatus and one line
// on the standard error stream in the programs' own form:
//   torvane : affichage impossible : failed to open display ':5'

// The exit status when the window toolkit could not start or go on.
constexpr int kToolkitFailedStatus = 1;

// glutInit for the program named program (its name in the message), with the
// command line the toolkit reads its own options from.
void StartToolkit(const char* program, int* argc, char** argv);
