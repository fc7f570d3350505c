// Everything the application sees of the platform layer, as windows.h is on
// Windows.
#pragma once

#include "win/gdi.h"
#include "win/kernel.h"
#include "win/memory.h"
#include "win/profile.h"
#include "win/resource.h"
#include "win/user.h"
#include "win/windef.h"
