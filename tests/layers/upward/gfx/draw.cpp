#include "app/game.h"
