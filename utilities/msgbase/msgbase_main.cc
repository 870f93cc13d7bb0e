// velt-msgbase: lists and checks a PCBoard message base (msgbase_tool.h).
#include "utilities/msgbase/msgbase_tool.h"
#include "utilities/shared/tool_args.h"

int main(int argc, char** argv) {
  utility::RealToolHost real;
  utility::ToolHost host = real.host();
  return utility::RunMsgbase(host, utility::Words(argc, argv));
}
