#include "terminal/layout.h"
