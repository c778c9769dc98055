// A rule that names the toolkit and the session: the include check must name both.
#pragma once
#include <QString>
#include "records/TextFile.h"
#include "session/Session.h"
