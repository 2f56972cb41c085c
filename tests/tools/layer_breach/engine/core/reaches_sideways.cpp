#include "engine/physics/rigidbody.h"
