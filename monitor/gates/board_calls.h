// The device library's board commands and look-ups that the gate code calls.
#pragma once
#include "devlib/board_commands.h"
#include "devlib/board_tables.h"
