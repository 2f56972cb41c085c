#include "engine/core/node.h"
