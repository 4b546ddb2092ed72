/*
 * Defines the shared record, starting from the defaults its members declare.
 */
#include "shell/app_state.h"

AppState app;
