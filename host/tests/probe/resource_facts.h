#pragma once

#include <string>
#include <vector>

namespace probe {

// Report lines about the resources of the running program file, read back through Windows:
//   version fixed file=<a.b.c.d> product=<a.b.c.d> flags-mask=0x<m> flags=0x<f> os=0x<o>
//           type=<t> subtype=<s>
//   version translation <language hex>/<code page>       one line per entry
//   version string <Name>=<value>                        for each standard name that is set
//   icon-group images=<n>                                then, for each image:
//   icon width=<w> height=<h> bits=<b> planes=<p> png=<0|1> png-size=<w>x<h> png-colour=<type>
//   manifest <hexadecimal bytes of manifest resource 1>
std::vector<std::string> resourceLines();

}  // namespace probe
