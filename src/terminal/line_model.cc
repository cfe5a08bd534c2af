#include "terminal/line_model.h"
