#include "terminal/keys.h"
