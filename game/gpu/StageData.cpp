#include "game/gpu/StageData.h"
