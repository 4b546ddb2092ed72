// The logged-in watch: a Finger query of the host's users every few minutes until the watched
// name turns up.
#pragma once

#include "platform/types.h"

inline constexpr short NOTIFY_FREQUENCIES[] = {3, 5, 10, 15, 20, 30, 45, 60};

void StartWatchTimer();
void OnWatchTimer();
// 1 when queryUser was found in the pane and the alert has been shown and closed.
int CheckLoggedIn();
