#include "platform/user/tests/recorder.h"
