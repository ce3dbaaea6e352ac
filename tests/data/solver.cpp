/*
**    SOLVER: SWEEPS A GRID UNTIL THE CHANGE IS SMALL.
**    MIXES BLOCK IFS, NESTED LABELLED LOOPS, JUMPS, CALLS,
**    A COMMON BLOCK AND A PARAMETER.
*/
SOLVE( U, N, TOL, IFLAG )
{
#define  MAXIT                                 ( 500 )
  //PARAMETER ( MAXIT = 500 )
  extern "C"
  {
    extern struct STATS
    {
      int    N, IFLAG, I, J, ITER;
      double U[N, N], TOL, DIFF, OLD;
    } stats_;
  }
  //COMMON /STATS/ ITER, DIFF
/*
**    START
*/

int    N, IFLAG, I, J, ITER;
double U[N, N], TOL, DIFF, OLD;
int    DONE;

  IFLAG = 0;
  DONE = FALSE;
  ITER = 0;
cont100:
  //CONTINUE
  ITER = ITER + 1;
  DIFF = 0.0D0;
  for ( J = 1; J < N - 1; J++ )
  {
    for ( I = 1; I < N - 1; I++ )
    {
      OLD = U( I, J );
      U( I, J ) = 0.25D0 * ( U( I-1, J ) + U( I+1, J ) + U( I, J-1 ) + U( I, J+1 ) );
      if ( ABS( U( I, J ) - OLD ) > DIFF ) DIFF = ABS( U( I, J ) - OLD )
cont10:
    }
cont20:
  }
  if ( DIFF < TOL || ITER >= MAXIT ) 
  {
    DONE = TRUE;
  }
  else if ( MOD( ITER, 50 ) == 0 )
  {
    REPORT( ITER, DIFF );
  }
  else
  {
    TICK();
  }
  if ( ! DONE ) GO TO 100
  if ( ITER >= MAXIT ) IFLAG = 1
  return;
}
