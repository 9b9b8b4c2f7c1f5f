#pragma once
// The My Day window: created once after the database is open, then shown,
// hidden and toggled from anywhere through these functions.
#include <QString>

void initMyDayView();
void globalShowMyDayView(const QString &preloadTaskList);
void globalToggleMyDayView(const QString &preloadTaskList);
void globalHideMyDayView();
bool globalMyDayViewIsVisible();
