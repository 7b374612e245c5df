// Compiles the record layout checks even where no other unit includes them.
#include "profiles/pubunit_larkspur.h"
