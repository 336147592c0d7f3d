// Little-endian access to the values inside form buffers: the common helpers, under the names the
// kit's units use.
#pragma once
#include "common/le.hpp"

namespace zav::kit::detail {
using zav::get_f32;
using zav::get_i16;
using zav::get_i32;
using zav::get_u16;
using zav::get_u32;
using zav::put_f32;
using zav::put_u16;
using zav::put_u32;
}  // namespace zav::kit::detail
