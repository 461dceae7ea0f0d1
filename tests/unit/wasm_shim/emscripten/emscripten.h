// The one name web/steps_module.cpp takes from Emscripten, for building it natively: its
// exports are then plain functions, which the unit tests call as the page does.
#pragma once

#define EMSCRIPTEN_KEEPALIVE
