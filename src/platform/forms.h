#pragma once
// The window runtime: windows, controls, focus and validation, keys, panels and
// tabs, the screen. A window's header includes this one file.

#include "platform/forms_base.h"
#include "platform/forms_control.h"
#include "platform/forms_controls.h"
#include "platform/forms_form.h"
#include "platform/forms_keys.h"
#include "platform/forms_panels.h"
#include "platform/forms_screen.h"
