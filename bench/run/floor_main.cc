// The floor of a whole run: the file operations velt must make for the
// messages of a benchmark board, and nothing else: no configuration, no
// screen, no logs, no pointer file, no conversion beyond what the board's
// messages need (a tear line and the tag line added where velt adds them).
// The benchmark runs it on a fresh copy of the same board and checks that
// it leaves the same bases or the same work message file as velt.
//
//   velt_floor IMPORT <board>       per stored message: the packet read in
//                                   large pieces, the base header read, the
//                                   message's records written at the end of
//                                   the base, its index entry, the header
//                                   rewritten with the new highest number
//   velt_floor IMPORT-SLOW <board>  the same, and what SLOW mode asks for:
//                                   the base's highest number read again
//                                   (its existence test and a read-only
//                                   open of it), the other nodes' records,
//                                   and the lock protocol: "LOCKED" written
//                                   and committed before the message, the
//                                   header cleared after it and the index
//                                   and the base committed
//   velt_floor EXPORT <board>       per sent message: the base read in large
//                                   pieces from the first message after the
//                                   pointer, the reply records written at
//                                   the end of the work message file
//
// Each run starts where velt starts: the bases as the board holds them,
// and for an export no work message file yet.
//
// Every read and write of a contiguous range is preceded by the test for
// another process's conflicting record lock on that range (F_OFD_GETLK):
// reads and writes do not see POSIX locks, so a program that must treat a
// locked range as a sharing conflict has to ask, once per range.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/run/board_messages.h"
#include "common/mbf.h"

namespace {

using velt::bench::kConferences;
using velt::bench::kHostId;
using velt::bench::kHostTagLine;
using velt::bench::kLocalTagLine;

constexpr size_t kRecord = 128;
constexpr size_t kNodeRecord = 53;
constexpr size_t kPiece = 64 * 1024;
constexpr uint8_t kLineEnd = 0xE3;

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  _exit(2);
}

class Fd {
 public:
  Fd(const std::string& path, int flags)
      : fd_(open(path.c_str(), flags, 0644)) {
    if (fd_ < 0) Fail(path);
  }
  ~Fd() { close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  // The length by lseek, which leaves the file's times unlooked-at.
  uint64_t Length() const {
    off_t end = lseek(fd_, 0, SEEK_END);
    if (end < 0) Fail("lseek");
    return static_cast<uint64_t>(end);
  }
  // Fails when another process holds a lock that conflicts with reading
  // (or writing) the range.
  void Test(bool write, uint64_t at, size_t n) const {
    struct flock fl {};
    fl.l_type = write ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(at);
    fl.l_len = static_cast<off_t>(n);
    if (fcntl(fd_, F_OFD_GETLK, &fl) != 0) Fail("F_OFD_GETLK");
    if (fl.l_type != F_UNLCK) Fail("a locked range");
  }
  void Read(void* to, size_t n, uint64_t at) const {
    Test(false, at, n);
    if (pread(fd_, to, n, static_cast<off_t>(at)) != static_cast<ssize_t>(n))
      Fail("pread");
  }
  void Write(const void* from, size_t n, uint64_t at) const {
    Test(true, at, n);
    if (pwrite(fd_, from, n, static_cast<off_t>(at)) != static_cast<ssize_t>(n))
      Fail("pwrite");
  }
  void Commit() const {
    if (fdatasync(fd_) != 0) Fail("fdatasync");
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A file read front to back in large pieces, handed out record by record.
class Records {
 public:
  Records(const Fd& f, uint64_t fromRecord)
      : f_(f), at_((fromRecord - 1) * kRecord) {}
  // The next `n` records, or null at the end of the file.
  const uint8_t* Take(size_t n) {
    size_t want = n * kRecord;
    if (end_ - pos_ < want) {
      buf_.erase(buf_.begin(), buf_.begin() + static_cast<ptrdiff_t>(pos_));
      end_ -= pos_;
      pos_ = 0;
      while (end_ < want) {
        buf_.resize(end_ + std::max(kPiece, want));
        f_.Test(false, at_, buf_.size() - end_);
        ssize_t got = pread(f_.get(), buf_.data() + end_, buf_.size() - end_,
                            static_cast<off_t>(at_));
        if (got < 0) Fail("pread");
        if (got == 0) return nullptr;
        at_ += static_cast<uint64_t>(got);
        end_ += static_cast<size_t>(got);
      }
    }
    const uint8_t* r = buf_.data() + pos_;
    pos_ += want;
    return r;
  }

 private:
  const Fd& f_;
  uint64_t at_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0, end_ = 0;
};

std::array<uint8_t, 4> Mbf(double v) {
  std::array<uint8_t, 4> b{};
  common::ToMbf(v, &b);
  return b;
}

double FromMbf(const uint8_t* b) {
  return common::FromMbf(std::span<const uint8_t>(b, 4));
}

int64_t DecimalField(const uint8_t* b, size_t width) {
  int64_t v = 0;
  for (size_t i = 0; i < width && b[i] >= '0' && b[i] <= '9'; ++i)
    v = v * 10 + (b[i] - '0');
  return v;
}

// The text of `n` records with a tear line and `tag` added after its last
// line, blank-filled to whole records; appended to `out`.
void AddTag(const uint8_t* text, size_t n, std::string_view tag,
            std::string* out) {
  size_t end = n * kRecord;
  while (end > 0 && text[end - 1] != kLineEnd) --end;
  size_t from = out->size();
  out->append(reinterpret_cast<const char*>(text), end);
  out->append("---\xE3");
  out->append(tag);
  out->push_back(static_cast<char>(kLineEnd));
  size_t len = out->size() - from;
  out->append((kRecord - len % kRecord) % kRecord, ' ');
}

std::string Base(const std::string& board, int c) {
  return board + "/MSGS/C" + std::to_string(c);
}

// The base header record: highest 0-3, lowest 4-7, active 8-11, lock 16-21.
struct BaseHeader {
  std::array<uint8_t, kRecord> rec;
  double Highest() const { return FromMbf(&rec[0]); }
  double Lowest() const { return FromMbf(&rec[4]); }
};

void Import(const std::string& board, bool slow) {
  Fd dat(board + "/WORK/MESSAGES.DAT", O_RDONLY);
  uint64_t blocks = dat.Length() / kRecord;
  std::array<uint8_t, kRecord> block1;
  dat.Read(block1.data(), kRecord, 0);
  // The search for the last header: the last records, in one read.
  std::array<uint8_t, 4 * kRecord> tail;
  if (blocks >= 6) dat.Read(tail.data(), tail.size(), (blocks - 4) * kRecord);

  std::unique_ptr<Fd> nodes;
  if (slow) nodes = std::make_unique<Fd>(board + "/USERNET.DAT", O_RDONLY);
  std::array<uint8_t, 2 * kNodeRecord> nodeRecs;

  Records packet(dat, 2);
  std::unique_ptr<Fd> base, index;
  int current = -1;
  uint64_t next = 0;  // the record the next message starts at
  BaseHeader h;
  std::string out;
  for (uint64_t b = 2; b < blocks;) {
    const uint8_t* q = packet.Take(1);
    if (!q) break;
    std::array<uint8_t, kRecord> qwk;
    std::memcpy(qwk.data(), q, kRecord);
    int64_t count = DecimalField(&qwk[116], 6);
    if (count < 1) break;
    const uint8_t* text = packet.Take(static_cast<size_t>(count - 1));
    if (!text) break;
    b += static_cast<uint64_t>(count);
    int conf = qwk[123] + 256 * (qwk[124] == 0x20 ? 0 : qwk[124]);
    if (conf != current) {
      index.reset();
      base.reset();
      base = std::make_unique<Fd>(Base(board, conf), O_RDWR);
      index = std::make_unique<Fd>(Base(board, conf) + ".NDX", O_RDWR);
      next = base->Length() / kRecord + 1;
      current = conf;
    }
    if (slow) {
      // The base's highest number read again, as the run must: the
      // existence test (a shared open, the length, a close), then the
      // base opened for reading and its header read.
      {
        Fd probe(Base(board, conf), O_RDWR);
        probe.Length();
      }
      {
        Fd reader(Base(board, conf), O_RDONLY);
        reader.Read(h.rec.data(), kRecord, 0);
      }
      // The other nodes' records.
      nodes->Read(nodeRecs.data(), nodeRecs.size(), 0);
    }
    base->Read(h.rec.data(), kRecord, 0);
    if (slow) {
      std::memcpy(&h.rec[16], "LOCKED", 6);
      base->Write(h.rec.data(), kRecord, 0);
      base->Commit();
    }
    double number = h.Highest() + 1;
    // The header record from the QWK header, then the text.
    out.assign(kRecord, ' ');
    uint8_t* r = reinterpret_cast<uint8_t*>(out.data());
    r[0] = qwk[0] == '-' ? ' ' : qwk[0] == '+' ? '*' : qwk[0];
    std::array<uint8_t, 4> n = Mbf(number), zero = Mbf(0);
    std::memcpy(&r[1], n.data(), 4);
    std::memcpy(&r[5], zero.data(), 4);
    std::memcpy(&r[10], &qwk[8], 8);
    std::memcpy(&r[18], &qwk[16], 5);
    std::memcpy(&r[23], &qwk[21], 25);
    std::memset(&r[48], 0, 10);
    std::memcpy(&r[58], &qwk[46], 25);
    std::memcpy(&r[83], &qwk[71], 25);
    std::memcpy(&r[108], &qwk[96], 12);
    r[120] = 225;
    r[121] = 'E';
    std::memcpy(&r[122], " \0\0\0\0", 5);
    r[127] = '@';
    uint8_t mark = qwk[127];
    if (mark == ' ' || mark == 0 || mark == 0xFF)
      AddTag(text, static_cast<size_t>(count - 1), kHostTagLine, &out);
    else
      out.append(reinterpret_cast<const char*>(text),
                 static_cast<size_t>(count - 1) * kRecord);
    size_t records = out.size() / kRecord;
    out[9] = static_cast<char>(records);
    base->Write(out.data(), out.size(), (next - 1) * kRecord);
    std::array<uint8_t, 4> entry = Mbf(static_cast<double>(next));
    index->Write(entry.data(), 4,
                 static_cast<uint64_t>(h.Highest() - h.Lowest() + 1) * 4);
    next += records;
    std::array<uint8_t, 4> active = Mbf(FromMbf(&h.rec[8]) + 1);
    std::memcpy(&h.rec[0], n.data(), 4);
    std::memcpy(&h.rec[8], active.data(), 4);
    base->Write(h.rec.data(), kRecord, 0);
    if (slow) {
      std::memcpy(&h.rec[16], "      ", 6);
      base->Write(h.rec.data(), kRecord, 0);
      index->Commit();
      base->Commit();
    }
  }
}

void Export(const std::string& board) {
  Fd msg(board + "/WORK/" + std::string(kHostId) + ".MSG",
         O_RDWR | O_CREAT | O_TRUNC);
  std::string out(kRecord, ' ');
  std::memcpy(out.data(), kHostId.data(), kHostId.size());
  msg.Write(out.data(), kRecord, 0);
  uint64_t next = 2;
  for (int conf = 1; conf <= kConferences; ++conf) {
    Fd base(Base(board, conf), O_RDWR);
    Fd index(Base(board, conf) + ".NDX", O_RDONLY);
    uint64_t blocks = base.Length() / kRecord;
    if (blocks < 3) continue;
    BaseHeader h;
    base.Read(h.rec.data(), kRecord, 0);
    // The index entry of the first message after the pointer (0).
    std::array<uint8_t, 4> entry;
    index.Read(entry.data(), 4, static_cast<uint64_t>(1 - h.Lowest()) * 4);
    uint64_t b = static_cast<uint64_t>(FromMbf(entry.data()));
    Records records(base, b);
    std::string confText = std::to_string(conf);
    while (b < blocks) {
      const uint8_t* p = records.Take(1);
      if (!p) break;
      std::array<uint8_t, kRecord> rec;
      std::memcpy(rec.data(), p, kRecord);
      size_t count = rec[9];
      const uint8_t* text = records.Take(count - 1);
      if (!text) break;
      b += count;
      out.assign(kRecord, ' ');
      uint8_t* q = reinterpret_cast<uint8_t*>(out.data());
      q[0] = rec[0];
      std::memcpy(&q[1], confText.data(), confText.size());
      std::memcpy(&q[8], &rec[10], 8);
      std::memcpy(&q[16], &rec[18], 5);
      std::memcpy(&q[21], &rec[23], 25);
      std::memcpy(&q[46], &rec[58], 25);
      std::memcpy(&q[71], &rec[83], 25);
      q[108] = '0';
      q[122] = 0xE1;
      q[123] = static_cast<uint8_t>(conf & 0xFF);
      q[124] = static_cast<uint8_t>(conf >> 8);
      q[125] = 0;
      q[126] = 0;
      q[127] = '*';
      AddTag(text, count - 1, kLocalTagLine, &out);
      std::string blockCount = std::to_string(out.size() / kRecord);
      std::memcpy(&out[116], blockCount.data(), blockCount.size());
      msg.Write(out.data(), out.size(), (next - 1) * kRecord);
      next += out.size() / kRecord;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: velt_floor IMPORT|IMPORT-SLOW|EXPORT <board>\n");
    return 1;
  }
  std::string mode = argv[1];
  if (mode == "IMPORT")
    Import(argv[2], false);
  else if (mode == "IMPORT-SLOW")
    Import(argv[2], true);
  else if (mode == "EXPORT")
    Export(argv[2]);
  else
    return 1;
  return 0;
}
