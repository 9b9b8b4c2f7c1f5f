#pragma once
// The My Day window: created once after the database is open, then shown,
// hidden and toggled from anywhere through the My Day functions of
// core/AppGlobals.h, which reach it through myDayWindowHooks().
#include "core/AppGlobals.h"

void initMyDayView();
// The calendar side bar's state at start (called by initMyDayView).
void _loadMyDayViewSettings();
// The show, toggle, hide and visibility functions of the window.
MyDayViewHooks myDayWindowHooks();
// The My Day window's loading indicator (root property "showLoadAnimation").
void globalStartLoadAnimation();
void globalEndLoadAnimation();
