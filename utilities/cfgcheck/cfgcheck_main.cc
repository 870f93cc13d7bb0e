// velt-cfgcheck: checks a host configuration (cfgcheck_tool.h).
#include "utilities/cfgcheck/cfgcheck_tool.h"
#include "utilities/shared/tool_args.h"

int main(int argc, char** argv) {
  utility::RealToolHost real;
  utility::ToolHost host = real.host();
  return utility::RunCfgcheck(host, utility::Words(argc, argv));
}
