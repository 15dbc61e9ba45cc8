/*
 * Passes the arguments after the program name to the signing tool and returns its status.
 */
#include <iostream>

#include "Apps/CodeSign/CodeSignTool.h"

int main(int argc, char** argv) { return runCodeSignTool(std::vector<std::string>(argv + 1, argv + argc), std::cerr); }
