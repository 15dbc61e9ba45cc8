#pragma once

// The 1Password helper program: loads the installed 1Password's frameworks and lends the bridge
// to the application over the connection named by the first argument. Returns the exit status.
int helperMain(int argc, char** argv);
