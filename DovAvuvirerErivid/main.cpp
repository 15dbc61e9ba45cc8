/*
 * Passes the arguments on and makes helperMain's result the exit status.
 */
#include "DovAvuvirerErivid/DovAvuvirerErividMain.h"

int main(int argc, char** argv) { return helperMain(argc, argv); }
