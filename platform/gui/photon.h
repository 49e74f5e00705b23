// The widget toolkit as the programs use it: include this one header.
#pragma once
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_balloon.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_text.h"
#include "platform/gui/pt_trend.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"
#include "platform/gui/pt_window_event.h"
