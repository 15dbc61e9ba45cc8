#pragma once

// The service's start-up: the listener delegate, the listener, the web engine, then the main run
// loop. Returns the exit status: 1 when the service has no connection to serve or no display.
int scriptHostMain();
