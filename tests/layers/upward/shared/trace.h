#include "gfx/draw.h"
