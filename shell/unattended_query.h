// A command-line query run headless without a test driver: nobody sees the window, so the
// program ends once the query has ended (and its save is done), its exit status telling how.
#pragma once

constexpr int EXIT_QUERY_FAILED = 1;

// Arms the end when the run is unattended; returns whether it did.
bool ArmUnattendedEnd();
// Called at every end of a query: with `failed`, the reason (else the status line's text) goes
// to standard error. Does nothing unless armed.
void EndUnattendedQuery(bool failed, const char* reason = nullptr);
