#pragma once
// The task row's columns live on the lowest floor (core/TaskColumn.h).
#include "core/TaskColumn.h"
