#pragma once

namespace kestrune::utils {

// Registered beside MorvexInfo; it has no members.
class MorvexInfoBuilder {};

}  // namespace kestrune::utils
