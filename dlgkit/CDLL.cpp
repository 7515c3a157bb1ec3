#include "dlgkit/Dlgkit.h"

CDLL::CDLL(app::Profile& app) : app_(app) {}

CDLL::~CDLL() = default;
