#include "app/game_app.h"
