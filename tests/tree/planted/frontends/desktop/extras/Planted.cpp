// An extra that reaches back up into the form: the include check must name this line.
#include "desktop/base/Colour.h"
#include "desktop/form/Unit1.h"
