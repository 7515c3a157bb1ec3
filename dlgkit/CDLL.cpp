#include "dlgkit/Dlgkit.h"

CDLL::CDLL(settings::Profile& app) : app_(app) {}

CDLL::~CDLL() = default;
