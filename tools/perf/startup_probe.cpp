// Start-up time of the real executable, measured from outside: from the exec until
// the game's window is mapped, until the window shows more than one colour, and
// until the picture area (the top-left 273 x 200) shows more than one colour, which
// is the first painted title frame (the animation's first tick paints black).
// Each run closes the window with WM_DELETE_WINDOW and waits for the game to end.
// Usage: startup_probe <game executable> [runs]; DISPLAY names the X server.
// Prints one line a run and the median, minimum and maximum of the runs after the
// first (the first warms the file cache). Exits 1 when the median title frame comes
// later than 250 ms.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char kCaption[] = "ザベルザベルミルト２ !!　ver1.0";

std::string WindowName(Display* d, Window w) {
  static const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  return name;
}

// The game's top-level window once it is viewable, else 0.
Window FindGameWindow(Display* d) {
  Window root_return, parent, *kids = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &kids, &n)) return 0;
  for (unsigned int i = n; i-- > 0 && !found;) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
    if (WindowName(d, kids[i]) == kCaption) found = kids[i];
  }
  if (kids) XFree(kids);
  return found;
}

// The top of the 454 x 349 game area in the window: the menu bar lies above it.
int AreaTop(Display* d, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return 0;
  return a.height > 349 ? a.height - 349 : 0;
}

// Whether the rectangle at the game area's top-left corner shows more than one colour.
bool Varied(Display* d, Window w, int width, int height) {
  XImage* img = XGetImage(d, w, 0, AreaTop(d, w), static_cast<unsigned>(width), static_cast<unsigned>(height),
                          AllPlanes, ZPixmap);
  if (!img) return false;
  const unsigned long first = XGetPixel(img, 0, 0);
  bool varied = false;
  for (int y = 0; y < height && !varied; ++y)
    for (int x = 0; x < width && !varied; ++x) varied = XGetPixel(img, x, y) != first;
  XDestroyImage(img);
  return varied;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void Close(Display* d, Window w) {
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(del);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
}

struct Run {
  double mapped = -1, painted = -1, title = -1;
  double cpu = -1;   // ms of CPU, all threads, exec to the first title frame
  long rssKiB = -1;  // resident size at the first title frame
};

// The CPU time of every thread of `pid` so far, from the scheduler (ns resolution).
double CpuMs(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  double ns = 0;
  if (DIR* tasks = opendir(dir.c_str())) {
    while (dirent* e = readdir(tasks)) {
      if (e->d_name[0] == '.') continue;
      FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
      if (!f) continue;
      unsigned long long run = 0;
      if (std::fscanf(f, "%llu", &run) == 1) ns += static_cast<double>(run);
      std::fclose(f);
    }
    closedir(tasks);
  }
  return ns / 1e6;
}

long RssKiB(pid_t pid) {
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  std::fclose(f);
  return kib;
}

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

Run Once(Display* d, const char* exe) {
  Run r;
  const Clock::time_point t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(exe, exe, static_cast<char*>(nullptr));
    _exit(127);
  }
  Window w = 0;
  while (Ms(t0) < 10000) {
    if (!w) {
      w = FindGameWindow(d);
      if (w) r.mapped = Ms(t0);
    }
    if (w && r.painted < 0 && Varied(d, w, 454, 349)) r.painted = Ms(t0);
    if (w && Varied(d, w, 273, 200)) {
      r.title = Ms(t0);
      r.cpu = CpuMs(pid);
      r.rssKiB = RssKiB(pid);
      if (r.painted < 0) r.painted = r.title;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  if (w) Close(d, w);
  for (int i = 0; i < 500; ++i) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_probe <game executable> [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(2, std::atoi(argv[2])) : 11;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);  // windows come and go while we look
  std::vector<double> mapped, painted, title, cpu, rss;
  for (int i = 0; i < runs; ++i) {
    const Run r = Once(d, argv[1]);
    std::printf("run %2d: mapped %7.1f ms, first paint %7.1f ms, first title frame %7.1f ms, cpu %6.1f ms, rss %ld KiB%s\n",
                i + 1, r.mapped, r.painted, r.title, r.cpu, r.rssKiB, i == 0 ? "  (cache warm-up, not counted)" : "");
    if (i == 0) continue;
    mapped.push_back(r.mapped);
    painted.push_back(r.painted);
    title.push_back(r.title);
    cpu.push_back(r.cpu);
    rss.push_back(static_cast<double>(r.rssKiB));
  }
  auto line = [](const char* what, const std::vector<double>& v) {
    std::printf("%-18s median %7.1f ms, min %7.1f ms, max %7.1f ms\n", what, Median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
  };
  line("mapped:", mapped);
  line("first paint:", painted);
  line("first title frame:", title);
  std::printf("%-18s median %7.1f ms, min %7.1f ms, max %7.1f ms\n", "cpu to that frame:", Median(cpu),
              *std::min_element(cpu.begin(), cpu.end()), *std::max_element(cpu.begin(), cpu.end()));
  std::printf("%-18s median %7.0f KiB\n", "resident then:", Median(rss));
  XCloseDisplay(d);
  const double m = Median(title);
  return m >= 0 && m <= 250 ? 0 : 1;
}
