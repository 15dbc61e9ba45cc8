/*
 * Hands the command line to relaunchMain and exits with its status.
 */
#include "hvrelaunch/Relauncher.h"

int main(int argc, char** argv) { return hvrelaunch::relaunchMain(argc, argv); }
