/*
**    SUM
*/
SUM( N, S )
{

// Sums 0 through N - 1 into S: N = 4 gives 6.
int    N, I;
float  S;

  S = 0.0;
  for ( I = 0; I < N; I++ )
  {
    S = S + I;
cont10:
  }
  return;
}
