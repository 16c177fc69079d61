//! Times petgraph's DiGraphMap on the work bench/algorithms_bench.cpp times,
//! on the edge files `algorithms_bench --write-edges DIR` writes.
//!
//! Usage: petgraph_bench TYPE N DIR REPS, TYPE int, string or long_string.
//! Prints one line per case: name, median process CPU milliseconds, and the
//! size of the answer. Rounds rotate the order of the cases.
//!
//! petgraph's recursive `tarjan_scc` overflows the default stack on these
//! graphs, so strong components use its `kosaraju_scc`; its `toposort` is
//! not the lexicographically smallest order, so it does less work than ours.

use petgraph::algo::{kosaraju_scc, toposort};
use petgraph::graphmap::{DiGraphMap, NodeTrait};
use petgraph::visit::Bfs;
use std::time::Duration;

fn cpu_time() -> Duration {
    let mut t = libc_timespec { tv_sec: 0, tv_nsec: 0 };
    unsafe { clock_gettime(2, &mut t) }; // CLOCK_PROCESS_CPUTIME_ID
    Duration::new(t.tv_sec as u64, t.tv_nsec as u32)
}

#[repr(C)]
struct libc_timespec {
    tv_sec: i64,
    tv_nsec: i64,
}
extern "C" {
    fn clock_gettime(clock: i32, t: *mut libc_timespec) -> i32;
}

fn read_pairs(path: &str) -> Vec<(u32, u32)> {
    std::fs::read_to_string(path)
        .expect(path)
        .lines()
        .map(|l| {
            let mut f = l.split_whitespace().map(|x| x.parse::<u32>().unwrap());
            (f.next().unwrap(), f.next().unwrap())
        })
        .collect()
}

fn run<N: NodeTrait>(edges: &[(N, N)], dag: &[(N, N)], start: N, reps: usize) {
    let g: DiGraphMap<N, ()> = edges.iter().map(|&(a, b)| (a, b, ())).collect();
    let d: DiGraphMap<N, ()> = dag.iter().map(|&(a, b)| (a, b, ())).collect();
    let cases: Vec<(&str, Box<dyn Fn() -> usize>)> = vec![
        ("breadthFirst", Box::new(|| {
            let mut bfs = Bfs::new(&g, start);
            let mut n = 0;
            while bfs.next(&g).is_some() {
                n += 1;
            }
            n
        })),
        ("topologicalSort", Box::new(|| toposort(&d, None).map(|o| o.len()).unwrap_or(0))),
        ("stronglyConnectedComponents", Box::new(|| kosaraju_scc(&g).len())),
    ];
    let sizes: Vec<usize> = cases.iter().map(|c| (c.1)()).collect();
    let mut times = vec![Vec::new(); cases.len()];
    for r in 0..reps {
        for i in 0..cases.len() {
            let k = (i + r) % cases.len();
            let begin = cpu_time();
            std::hint::black_box((cases[k].1)());
            times[k].push((cpu_time() - begin).as_secs_f64() * 1e3);
        }
    }
    for (k, c) in cases.iter().enumerate() {
        times[k].sort_by(|a, b| a.partial_cmp(b).unwrap());
        println!("{}/petgraph {:.4} {}", c.0, times[k][times[k].len() / 2], sizes[k]);
    }
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let (kind, n, dir, reps) = (&args[1], &args[2], &args[3], args[4].parse::<usize>().unwrap());
    let random = read_pairs(&format!("{dir}/random_{n}.txt"));
    let dag = read_pairs(&format!("{dir}/dag_{n}.txt"));
    if kind == "int" {
        run(&random, &dag, 0u32, reps);
        return;
    }
    // DiGraphMap needs Copy node types: strings are borrowed &str.
    let prefix = if kind == "long_string" { "graph/node/" } else { "" };
    let max = random.iter().chain(dag.iter()).map(|&(a, b)| a.max(b)).max().unwrap_or(0);
    let names: Vec<String> = (0..=max).map(|i| format!("{prefix}v{i}")).collect();
    let name = |p: &[(u32, u32)]| -> Vec<(&str, &str)> {
        p.iter().map(|&(a, b)| (names[a as usize].as_str(), names[b as usize].as_str())).collect()
    };
    run(&name(&random), &name(&dag), names[0].as_str(), reps);
}
