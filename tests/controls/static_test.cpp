/*
 * Checks that a static control keeps its text, ampersand included, identifies itself as static to
 * the dialog manager and asks for its colours once per repaint.
 */
#include <gtest/gtest.h>

#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

TEST(StaticTest, KeepsItsTextAndIsStaticToTheDialogManager) {
    ControlHost host;
    HWND label = host.Make("STATIC", "Fi&nd what:", SS_LEFT, -1);
    EXPECT_EQ(TextOf(label), "Fi&nd what:");
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
    SetWindowText(label, "Server:");
    EXPECT_EQ(TextOf(label), "Server:");
    // Takes away the requests made so far, so that only the repaint below is counted.
    host.TakeColourRequests();
    UpdateWindow(label);
    EXPECT_EQ(host.TakeColourRequests().size(), 1u);
}

}  // namespace
